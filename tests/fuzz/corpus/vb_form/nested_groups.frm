VERSION 5.00
Begin VB.UserControl U 
   BeginProperty Font 
      BeginProperty Inner 
         Name = "x"
      EndProperty
   EndProperty
End
